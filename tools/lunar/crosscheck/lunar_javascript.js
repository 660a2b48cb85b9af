// Prints every day of 1901-2100 as the npm package lunar-javascript gives it:
// date, lunar year, month, leap (0/1), day, solar term (empty when none).
// Run with NODE_PATH pointing at a scratch folder where the package is installed.
const { Solar } = require('lunar-javascript');

// Terms the package keys by pinyin when they belong to a neighbouring year.
const pinyin = {
  DONG_ZHI: '冬至', XIAO_HAN: '小寒', DA_HAN: '大寒', LI_CHUN: '立春', YU_SHUI: '雨水', JING_ZHE: '惊蛰',
};

const lines = [];
for (let t = Date.UTC(1901, 0, 1); t <= Date.UTC(2100, 11, 31); t += 86400000) {
  const d = new Date(t);
  const y = d.getUTCFullYear(), m = d.getUTCMonth() + 1, day = d.getUTCDate();
  const lunar = Solar.fromYmd(y, m, day).getLunar();
  const term = lunar.getJieQi();
  const date = `${y}-${String(m).padStart(2, '0')}-${String(day).padStart(2, '0')}`;
  const month = lunar.getMonth();
  lines.push([date, lunar.getYear(), Math.abs(month), month < 0 ? 1 : 0, lunar.getDay(), pinyin[term] || term].join('\t'));
}
process.stdout.write(lines.join('\n') + '\n');

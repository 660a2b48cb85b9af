#pragma once
// The tiny level meter: one of 24 bars of 2 x 50 pixels, white showing the window through.
#include <QLabel>
#include <vector>

namespace player {

class LevelMeter : public QLabel {
    Q_OBJECT
  public:
    static constexpr int kPictures = 24;

    LevelMeter(const QString& name, QWidget* parent);
    void showPicture(int k);
    int picture() const { return picture_; } // -1 before the first
    int changes() const { return changes_; } // pictures given since creation

  private:
    std::vector<QPixmap> pictures_;
    int picture_ = -1;
    int changes_ = 0;
};

} // namespace player

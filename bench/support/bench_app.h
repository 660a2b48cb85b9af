#pragma once
// The program as a timing program starts it: answers Yes to every question, the files given
// read from its command line, MainWindow shown.
#include "app/main_window.h"
#include "app/opening.h"
#include "app/program.h"
#include "support/bench_common.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <memory>

namespace bench {

struct App {
    YesInteraction ui;
    app::Program program;
    std::unique_ptr<app::MainWindow> window;
    explicit App(const QStringList& arguments) {
        program.ui = &ui;
        program.programDirectory = QDir::tempPath();
        program.arguments = arguments;
        app::startReadingCommandLine(program); // as the program's start does
        window = std::make_unique<app::MainWindow>(program);
        window->show();
        QApplication::processEvents();
    }
};

} // namespace bench

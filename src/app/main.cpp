// qz: the desktop program. Starts with a new chart, or opens the chart files named on the command line.
#include <QApplication>
#include <QCommandLineParser>

#include "app/language.h"
#include "app/main_frame.h"
#include "app/qz_app.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    qz::app::CQZApp::SetUpApplication();
    // The language of the settings (the system's unless chosen in Options > Language), from the start.
    qz::app::ApplyLanguageSetting();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "QZ - Vedic Astrology Expert System"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QCoreApplication::translate("main", "files"),
                                 QCoreApplication::translate("main", "Chart files (*.ast) to open."),
                                 QCoreApplication::translate("main", "[files...]"));
    parser.process(application);

    qz::app::CQZApp app;
    if (!app.InitInstance(parser.positionalArguments())) return 1;
    app.MainFrame()->show();
    return application.exec();
}

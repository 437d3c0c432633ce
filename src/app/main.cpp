// qz: the desktop program. Starts with a new chart, or opens the chart files named on the command line.
#include <QApplication>
#include <QCommandLineParser>

#include "app/main_frame.h"
#include "app/qz_app.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    qz::app::CQZApp::SetUpApplication();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("QZ - Vedic Astrology Expert System"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Chart files (*.ast) to open."),
                                 QStringLiteral("[files...]"));
    parser.process(application);

    qz::app::CQZApp app;
    if (!app.InitInstance(parser.positionalArguments())) return 1;
    app.MainFrame()->show();
    return application.exec();
}

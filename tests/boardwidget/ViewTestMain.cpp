// The view tests need an application object for widgets, fonts and images.

#include <QApplication>

#include <gtest/gtest.h>

namespace {
// The offscreen platform cannot grab the mouse or keyboard and says so at every drag;
// the grab the tests look at is the widget's own, which it keeps all the same.
QtMessageHandler previousHandler = nullptr;

void QuietGrabs(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support grabbing"))) return;
    previousHandler(type, context, message);
}
} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    previousHandler = qInstallMessageHandler(QuietGrabs);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

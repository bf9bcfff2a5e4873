// Its own program: the main form here is the application's main form, so Exit ends the loop.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "Application.h"
#include "DeviceNames.h"
#include "au.h"
#include "brq.h"

namespace {

TEST(StartUp, ShowsOnlyTheMainFormAndExitEndsTheMessageLoop)
{
    SetDeviceNameResolver([](const String&) { return String(); });
    Application->SetTitle("QM Ethernet Printer Tool v5.0");
    Application->CreateForm(Form1);
    Application->CreateForm(AboutBox);
    ASSERT_EQ(Application->MainForm(), Form1);

    bool aboutShown = true;
    bool clicked = false;
    QTimer::singleShot(100, [&] {
        aboutShown = AboutBox->isVisible();
        clicked = true;
        QTest::mouseClick(Form1->Button23, Qt::LeftButton);
    });
    // Should Exit fail to end the loop, this ends it so that the test reports it.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(1); });
    watchdog.start(5000);

    Application->Run();
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(watchdog.isActive()) << "Exit did not end the message loop";
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(aboutShown);
    SetDeviceNameResolver(nullptr);
}

}  // namespace

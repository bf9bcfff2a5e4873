#pragma once
// The real main form, created as the program creates it, shown offscreen. Every port
// name resolves into a directory of the test's own: COM and LPT names that a test does
// not point at a pseudo-terminal or a file name devices that do not exist. The program's
// network traffic can reach loopback addresses only (LoopbackOnly.cpp): a test that
// leaves IPEdit1 at its design address fails and sends nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "DeviceNames.h"
#include "ModalBox.h"
#include "PrinterSimProcess.h"
#include "brq.h"

// Defined in LoopbackOnly.cpp, which every program with this fixture must link.
extern const bool LoopbackOnlyGuard;

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoopbackOnlyGuard);
        char pattern[] = "/tmp/brenquil-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        SetDeviceNameResolver([this](const String& name) -> String {
            const auto it = devices.find(name);
            return it != devices.end() ? it->second : dir + "/missing-" + name;
        });
        form = new TForm1();
        form->DoCreate();
        form->show();
    }
    void TearDown() override
    {
        delete form;
        SetDeviceNameResolver(nullptr);
        std::filesystem::remove_all(dir);
    }

    String Panel(int index) const { return form->StatusBar1->Panel(index).Text; }

    // An empty file of the test's own that stands for the device of "LPT1".
    std::string PrinterPortFile()
    {
        const std::string path = dir + "/lp0";
        std::ofstream(path) << "";
        devices["LPT1"] = path;
        return path;
    }

    static std::string FileBytes(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    // Ends the printer and gives the hex of what each of its print connections received.
    static std::vector<std::string> Printed(PrinterSimProcess& printer)
    {
        printer.Stop();
        std::vector<std::string> lines;
        for (const std::string& line : printer.RecordLines())
            if (line.rfind("print ", 0) == 0) lines.push_back(line.substr(6));
        return lines;
    }

    static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    // Chooses a list item with the keyboard, as a user does.
    static void Choose(QComboBox* box, int index)
    {
        box->setFocus();
        while (box->currentIndex() < index) QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > index) QTest::keyClick(box, Qt::Key_Up);
    }

    // Types a new number into one field of an address control.
    static void TypeIntoField(TIPEdit* edit, int field, const char* number)
    {
        QLineEdit* f = edit->Field(field);
        Click(f);
        f->selectAll();
        QTest::keyClicks(f, number);
    }

    std::string dir;
    std::map<String, String> devices;
    TForm1* form = nullptr;
};

// Loopback addresses of this test process, apart from those of the other test programs:
// 127.(2 to 97).x.(2 to 129), each a valid new printer address.
inline std::string OwnPrinterAddress(int index)
{
    const unsigned pid = static_cast<unsigned>(::getpid());
    return "127." + std::to_string(2 + 32 * index + ((pid >> 15) & 31)) + "." + std::to_string((pid >> 7) & 255) +
           "." + std::to_string(2 + (pid & 127));
}

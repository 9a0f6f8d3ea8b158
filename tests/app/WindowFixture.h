#pragma once
// A game window built as the program builds it, with its boxes answered by the test and
// the settings file in the tests' own configuration folder.

#include "FakeDialogs.h"
#include "Form1.h"
#include "Settings.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(SettingsFilePath()); }
    void TearDown() override {
        Form.reset();
        QFile::remove(SettingsFilePath());
    }

    // A window started with the given settings file content (none: no file).
    TForm1& Start(const QByteArray* ini = nullptr) {
        if (ini) {
            QFile file(SettingsFilePath());
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*ini);
        }
        Form.reset();
        Form = std::make_unique<TForm1>();
        Form->SetDialogs(&Dialogs);
        return *Form;
    }
    TForm1& Start(const char* ini) {
        const QByteArray bytes(ini);
        return Start(&bytes);
    }

    TFakeDialogs Dialogs;
    std::unique_ptr<TForm1> Form;
};

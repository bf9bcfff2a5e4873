#pragma once
// A small form with an edit before and after one address control, shown and active so
// that real key and mouse events reach the focused widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "Edit.h"
#include "Forms.h"
#include "IPEdit.h"

class IPEditForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.SetBounds(100, 100, 300, 120);
        before = new TEdit(&form);
        before->SetName("Edit1");
        before->SetBounds(8, 8, 100, 21);
        ip = new TIPEdit(&form);
        ip->SetName("IPEdit1");
        ip->SetBounds(8, 40, 125, 21);
        after = new TEdit(&form);
        after->SetName("Edit2");
        after->SetBounds(8, 72, 100, 21);
        ip->OnChange = [this](TObject* sender) {
            ++changes;
            senders.push_back(sender);
        };
        ip->OnError = [this](TObject* sender, int field) {
            errors.push_back(field);
            senders.push_back(sender);
        };
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        before->setFocus();
        ASSERT_TRUE(before->hasFocus());
    }

    TIPFieldEdit* F(int i) const { return ip->Fields[i]; }

    static QWidget* Focus() { return QApplication::focusWidget(); }

    // Types the characters into whatever has the focus, one key at a time.
    static void Type(const std::string& keys)
    {
        for (char c : keys) QTest::keyClick(Focus(), c);
    }
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Focus(), key, modifiers);
    }

    // Puts the focus into field i with the given selection, as the control itself does:
    // the focus enters the control first (which lands in field 0), then moves inside it.
    void FocusField(int i, int selStart, int selLength)
    {
        F(0)->setFocus();
        F(i)->setSelection(selStart, selLength);
        if (selLength == 0) F(i)->SetCaret(selStart);
        F(i)->setFocus();
        ASSERT_TRUE(F(i)->hasFocus());
        changes = 0;
        errors.clear();
        senders.clear();
    }

    TForm form;
    TEdit* before = nullptr;
    TIPEdit* ip = nullptr;
    TEdit* after = nullptr;
    int changes = 0;
    std::vector<int> errors;
    std::vector<TObject*> senders;
};

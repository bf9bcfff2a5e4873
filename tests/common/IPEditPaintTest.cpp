#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QTest>

#include "Forms.h"
#include "IPEdit.h"

namespace {

// The control drawn offscreen; IPEDIT_SCREENSHOT=file.png saves the picture as well.
class IPEditPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.SetBounds(0, 0, 260, 80);
        ip = new TIPEdit(&form);
        ip->SetName("IPEdit1");
        ip->SetBounds(10, 10, 137, 21);
        ip->Font()->SetName("Arial");
        ip->SetIPString("192.168.123.100");
        flat = new TIPEdit(&form);
        flat->SetName("IPEdit2");
        flat->SetBounds(10, 45, 225, 25);
        flat->Font()->SetName("Arial");
        flat->Font()->SetSize(14);
        flat->SetBorderStyle(bsNone);
        flat->SetIPString("10.0.0.1");
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    TForm form;
    TIPEdit* ip = nullptr;
    TIPEdit* flat = nullptr;
};

int DarkPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100) ++n;
    return n;
}

TEST_F(IPEditPicture, ReadsAsOneAddressBoxWithASunkenEdgeAndThreeDots)
{
    const QImage image = form.grab().toImage();
    if (const QByteArray path = qgetenv("IPEDIT_SCREENSHOT"); !path.isEmpty())
        image.scaled(image.size() * 4).save(QString::fromLocal8Bit(path));

    const QPoint o = ip->pos();
    // Sunken client edge: shadow on the outer top line, highlight on the outer bottom line.
    EXPECT_EQ(image.pixel(o + QPoint(10, 0)), ColorToQColor(clBtnShadow).rgb());
    EXPECT_EQ(image.pixel(o + QPoint(10, 20)), ColorToQColor(clBtnHighlight).rgb());
    EXPECT_EQ(image.pixel(o + QPoint(10, 1)), ColorToQColor(cl3DDkShadow).rgb());
    // The rest is one window-coloured box.
    EXPECT_EQ(image.pixel(o + QPoint(3, 17)), ColorToQColor(clWindow).rgb());

    // A dot stands in each gap between two fields, and nothing dark elsewhere in the gap row.
    for (int i = 0; i < 3; ++i) {
        const QRect field = ip->Fields[i]->geometry().translated(o);
        const QRect gap(field.right() + 1, o.y() + 2, ip->Fields[i + 1]->x() - ip->Fields[i]->geometry().right() - 1, 17);
        EXPECT_GT(DarkPixels(image, gap), 3) << "dot " << i;
    }
    // Each field shows its number, centred: dark pixels on both sides of its middle.
    for (int i = 0; i < 4; ++i) {
        const QRect field = ip->Fields[i]->geometry().translated(o);
        const int mid = field.center().x();
        EXPECT_GT(DarkPixels(image, QRect(field.left(), field.top(), mid - field.left(), 14)), 5) << "field " << i;
        EXPECT_GT(DarkPixels(image, QRect(mid, field.top(), field.right() - mid, 14)), 5) << "field " << i;
    }

    // Without a border the box starts at the control's very edge.
    EXPECT_EQ(image.pixel(flat->pos() + QPoint(10, 0)), ColorToQColor(clWindow).rgb());
}

TEST_F(IPEditPicture, FieldsStandWhereTheLayoutPutsThemInsideTheClientArea)
{
    // The sunken edge is two pixels wide; client coordinates start inside it.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ip->Fields[i]->geometry(), QRect(2 + 6 + 31 * i, 2 + 2, 27, 19)) << "field " << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(flat->Fields[i]->geometry(), QRect(19 + 47 * i, 1, 42, 23)) << "field " << i;

    // A new font lays the fields out again; so does a new size.
    ip->Font()->SetSize(14);
    EXPECT_EQ(ip->Fields[1]->geometry(), QRect(2 + (137 - 168 - 15 - 4) / 2 + 47, 2 + (21 - 19 - 6) / 2 + 1, 42, 19));
    flat->SetWidth(250);
    EXPECT_EQ(flat->Fields[0]->x(), (250 - 168 - 15 - 4) / 2);

    // Removing the border keeps the fields' client positions.
    ip->SetBorderStyle(bsNone);
    EXPECT_EQ(ip->Fields[1]->x(), (137 - 168 - 15 - 4) / 2 + 47);
}

TEST_F(IPEditPicture, ADisabledControlLooksTheSame)
{
    // No caret in the picture: the focus goes to the other control.
    flat->Fields[0]->setFocus();
    const QImage enabled = ip->grab().toImage();
    ip->SetEnabled(false);
    const QImage disabled = ip->grab().toImage();
    if (const QByteArray path = qgetenv("IPEDIT_SCREENSHOT"); !path.isEmpty()) {
        enabled.scaled(enabled.size() * 4).save(QString::fromLocal8Bit(path) + ".enabled.png");
        disabled.scaled(disabled.size() * 4).save(QString::fromLocal8Bit(path) + ".disabled.png");
    }
    EXPECT_EQ(disabled, enabled);
}

}  // namespace

namespace {

TEST_F(IPEditPicture, AFieldShowsItsSelectionOnlyWhileItHasTheFocus)
{
    flat->Fields[0]->setFocus();
    TIPFieldEdit* field = ip->Fields[1];
    const QImage plain = field->grab().toImage();
    field->setSelection(0, 3);
    EXPECT_EQ(field->grab().toImage(), plain) << "kept, but hidden";

    ip->Fields[0]->setFocus();
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    ASSERT_EQ(field->SelLength(), 3);
    EXPECT_NE(field->grab().toImage(), plain);

    flat->Fields[0]->setFocus();
    EXPECT_EQ(field->SelLength(), 3);
    EXPECT_EQ(field->grab().toImage(), plain);
}

}  // namespace

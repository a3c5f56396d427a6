// What assistive tools read of a failed window, through Qt's accessibility
// (which AT-SPI passes on): the window by its title, each item's caption once
// and then its whole value, the whole status, the pictures by what they show,
// and never markup.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <vector>

#include "Accessibility.h"
#include "FailedWindow.h"
#include "Main.h"
#include "form/AccessibleControls.h"
#include "form/DisplayText.h"
#include "form/FormDesign.h"
#include "form/UiThreadView.h"

namespace {

QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// Every name in the accessible tree under `node`, itself included.
void CollectNames(QAccessibleInterface* node, QStringList& names) {
    names << node->text(QAccessible::Name);
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* child = node->child(i)) CollectNames(child, names);
}

using WindowAccessibility = FailedWindow;

TEST_F(WindowAccessibility, WindowIsAWindowNamedByItsTitle) {
    QAccessibleInterface* window = Accessible(form.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Tolvex Send Data");

    // The bands within it are panels, not windows of their own.
    for (QWidget* band :
         {static_cast<QWidget*>(form->dxLayoutControl1), static_cast<QWidget*>(form->Panel2),
          static_cast<QWidget*>(form->cxGroupBox1)})
        EXPECT_EQ(Accessible(band)->role(), QAccessible::Pane) << band->objectName().toStdString();
    EXPECT_EQ(Accessible(form->dxLayoutSeparatorItem1)->role(), QAccessible::Separator);
}

// One object of the tree a screen reader walks, with the nearest object above
// it that the table names.
struct ReadObject {
    QString name;
    QAccessible::Role role;
    QString text;
    QString parent;
};

void ReadTree(QAccessibleInterface* node, const QString& parent, std::vector<ReadObject>& read,
              QStringList& passedThrough) {
    const QString name = node->object() ? node->object()->objectName() : QString();
    QString above = parent;
    if (design::AccessibleControlNamed(name.toStdString())) {
        read.push_back({name, node->role(), node->text(QAccessible::Name), parent});
        above = name;
    } else {
        passedThrough << name;
    }
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* child = node->child(i))
            ReadTree(child, above, read, passedThrough);
}

// The tree a screen reader walks holds the shared table, in its order, each
// control in the one the table puts it in; it passes through only the
// information band's groups, which have no frame of their own.
TEST_F(WindowAccessibility, ScreenReadersWalkTheTablesTree) {
    std::vector<ReadObject> read;
    QStringList passedThrough;
    ReadTree(Accessible(form.get()), QString(), read, passedThrough);
    ASSERT_EQ(read.size(), std::size(design::kAccessibleControls));
    for (std::size_t i = 0; i < read.size(); ++i) {
        const design::AccessibleControl& control = design::kAccessibleControls[i];
        SCOPED_TRACE(control.name);
        EXPECT_EQ(read[i].name, QString::fromLatin1(control.name));
        EXPECT_EQ(read[i].role, QtRoleOf(control.role));
        if (control.accessibleName) {
            EXPECT_EQ(read[i].text, QString::fromUtf16(control.accessibleName));
        }
        EXPECT_EQ(read[i].parent, QString::fromLatin1(control.parent ? control.parent : ""));
    }
    passedThrough.sort();
    EXPECT_EQ(passedThrough,
              (QStringList{"dxLayoutControl1Group_Root", "dxLayoutGroup1", "dxLayoutGroup2"}));
}

TEST_F(WindowAccessibility, EachItemReadsAsItsCaptionOnceThenItsWholeValue) {
    // Values that the labels cut, and one empty.
    form->View()->SetValueLabel(cycle::ValueLabel::cxLabel8,
                                u"/home/kassa/.local/share/posapi/databases/branch-01/pos.db");
    form->View()->SetValueLabel(cycle::ValueLabel::cxLabel6,
                                u"Мэдээллийн сангийн файл нээгдсэнгүй: <b>pos.db</b> & журнал");
    form->View()->SetValueLabel(cycle::ValueLabel::cxLabel2, u"");
    ProcessEventsUntil([] { return false; }, 50);
    ASSERT_FALSE(form->cxLabel8->toolTip().isEmpty()) << "the path is cut on screen";

    QStringList names;
    CollectNames(Accessible(form.get()), names);
    for (const design::Item& item : design::kItems) {
        SCOPED_TRACE(item.valueName);
        const QString caption = QString::fromUtf16(item.caption);
        FixedValueLabel* value = form->ValueLabel(item.value);
        auto* captionLabel = form->findChild<QLabel*>(QString::fromLatin1(item.captionName));
        ASSERT_NE(captionLabel, nullptr);

        QAccessibleInterface* captionNode = Accessible(captionLabel);
        QAccessibleInterface* valueNode = Accessible(value);
        EXPECT_EQ(captionNode->text(QAccessible::Name), caption);
        EXPECT_EQ(valueNode->role(), QAccessible::StaticText);
        EXPECT_EQ(valueNode->text(QAccessible::Name), value->text()) << "whole, as sent";
        EXPECT_TRUE(valueNode->text(QAccessible::Description).isEmpty()) << "no tooltip markup";
        EXPECT_EQ(names.count(caption), 1) << "the caption is heard once";
        QAccessibleInterface* group = valueNode->parent();
        EXPECT_EQ(group->indexOfChild(captionNode) + 1, group->indexOfChild(valueNode))
            << "read right before its value";

        // The caption labels its value, as AT-SPI's "labelled by" says.
        const auto labels = valueNode->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.front().first->object(), captionLabel);
    }
    EXPECT_EQ(Accessible(form->cxLabel1)->text(QAccessible::Name), "5012345");
    EXPECT_EQ(Accessible(form->cxLabel5)->text(QAccessible::Name), QString::fromUtf16(u"Хэвийн"));
    EXPECT_EQ(Accessible(form->cxLabel8)->text(QAccessible::Name),
              "/home/kassa/.local/share/posapi/databases/branch-01/pos.db");
    EXPECT_EQ(Accessible(form->cxLabel6)->text(QAccessible::Name),
              QString::fromUtf16(u"Мэдээллийн сангийн файл нээгдсэнгүй: <b>pos.db</b> & журнал"));
}

TEST_F(WindowAccessibility, StatusReadsWholeAndPlain) {
    QAccessibleInterface* status = Accessible(form->lblStatus);
    EXPECT_EQ(status->role(), QAccessible::StaticText);
    EXPECT_EQ(status->text(QAccessible::Name),
              QString::fromUtf16(u"104-Посын бүртгэл идэвхгүй байна."));

    // A message the band cuts: still read whole, with no markup at all.
    std::u16string message = u"E-104: <b>Посын</b> бүртгэл &amp; идэвхгүй байна.\n";
    while (message.size() < 6000) message += u"Дахин оролдоно уу. ";
    form->View()->SetStatusText(message);
    ProcessEventsUntil([] { return false; }, 50);
    ASSERT_FALSE(form->lblStatus->toolTip().isEmpty()) << "cut on screen";
    EXPECT_EQ(status->text(QAccessible::Name), FromUtf16(display::Bounded(message)));
    EXPECT_TRUE(status->text(QAccessible::Description).isEmpty());
}

TEST_F(WindowAccessibility, PicturesAreNamedByWhatTheyShow) {
    struct Case {
        QLabel* picture;
        const char16_t* name;
    };
    for (const Case& c :
         {Case{form->Image2, u"Лого"}, Case{form->Image4, u"Цахим баримтын үйлчилгээний лого"}}) {
        QAccessibleInterface* picture = Accessible(c.picture);
        EXPECT_EQ(picture->role(), QAccessible::Graphic);
        EXPECT_EQ(picture->text(QAccessible::Name), QString::fromUtf16(c.name));
    }
    QAccessibleInterface* button = Accessible(form->btnClose);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), QString::fromUtf16(u"Хаах"));
}

}  // namespace

#pragma once

// One control of a built form as the form's layout gives it: object name,
// class, place and named address or text, written out by hand, so a form whose
// table drifts from its layout fails.

#include <TMemProxy.h>

#include <QAbstractButton>
#include <QLabel>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

namespace formrows {

struct FormRow {
    const char* name;
    const char* className;
    int x, y, w, h;
    // Named address of a bound control ("" for one bound to none), text of
    // a label or push button; null leaves it unchecked (a name label, a
    // graph whose binding is its own).
    const char* address;
};

inline void PrintTo(const FormRow& r, std::ostream* os)
{
    *os << r.name;
}

// A row of one of several windows, `which` saying whose.
template <class Which>
struct RowOf {
    Which which;
    FormRow row;
};

template <class Which>
void PrintTo(const RowOf<Which>& r, std::ostream* os)
{
    *os << r.row.name;
}

inline void expectRow(QWidget* form, const FormRow& r)
{
    SCOPED_TRACE(r.name);
    auto* w = form->findChild<QWidget*>(QString::fromLatin1(r.name));
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->metaObject()->className(), r.className);
    const QRect g = w->geometry();
    EXPECT_EQ((std::array<int, 4>{g.x(), g.y(), g.width(), g.height()}), (std::array<int, 4>{r.x, r.y, r.w, r.h}));
    if (!r.address)
        return;
    if (auto* proxy = dynamic_cast<TMemProxy*>(w))
        EXPECT_EQ(proxy->namedAddress().toStdString(), r.address);
    else if (auto* label = qobject_cast<QLabel*>(w))
        EXPECT_EQ(label->text().toStdString(), r.address);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        EXPECT_EQ(button->text().toStdString(), r.address);
    else
        ADD_FAILURE() << "neither a bound control nor a text";
}

} // namespace formrows

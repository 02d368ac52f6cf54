// The host's faces: named by the project, installed by its set-up, and not
// taken from a desktop theme.

#include <HostFonts.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

TEST(HostFonts, TheNamedFaceIsInstalledAndReplacesWhatTheDesktopGave)
{
    // As a desktop theme would leave them: a default face and a menu face
    // of its own, in a monospaced family fontconfig might answer first.
    const QFont desktop(QStringLiteral("Liberation Mono"), 12);
    QApplication::setFont(desktop);
    QApplication::setFont(desktop, "QMenu");
    QApplication::setFont(desktop, "QMdiSubWindowTitleBar");
    QApplication::setFont(desktop, "QMessageBox");

    HostFonts::apply();

    for (const char* cls : {static_cast<const char*>(nullptr), "QMenu", "QMdiSubWindowTitleBar", "QMessageBox"}) {
        const QFont f = cls ? QApplication::font(cls) : QApplication::font();
        SCOPED_TRACE(cls ? cls : "application");
        // Resolved, not only asked for: a machine without the face fails here.
        EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("Liberation Sans"));
        EXPECT_EQ(QFontInfo(f).pointSize(), 9);
    }
    QMenu menu;
    EXPECT_EQ(QFontInfo(menu.font()).family(), QStringLiteral("Liberation Sans"));
}

TEST(HostFonts, AFormKeepsTheFaceAndSizeItWasGiven)
{
    HostFonts::apply();
    // The component gives each of its windows the forms' face and size.
    QWidget window;
    window.setFont(QFont(QStringLiteral("Arial"), 8));
    auto* label = new QLabel(QStringLiteral("Level"), &window);
    EXPECT_EQ(QFontInfo(label->font()).pointSize(), 8);
    // Arial is answered by its metric twin, which the set-up installs.
    EXPECT_EQ(QFontInfo(label->font()).family(), QStringLiteral("Liberation Sans"));
}

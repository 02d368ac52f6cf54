#pragma once

// The voice edit window as the component server makes it: the add-on's
// real library, its plug-in object initialised with a real core's memory
// API and recorded services, and a window from createEditor.

#include <AddOnRig.h>
#include <CAppServer.h>
#include <CDial.h>
#include <IEditorExtensions.h>
#include <TMemProxy.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace voiceedit_test {

inline testsupport::AddOnLibrary& library()
{
    static testsupport::AddOnLibrary lib(QStringLiteral("corliss_tlm21_editor_voicedit_addon"));
    return lib;
}

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)CAppServer::Instance();
        CDial::setVerticalMode(false);
        ASSERT_NE(library().plugin(), nullptr) << library().error().toStdString();
        ASSERT_TRUE(core.ready());
        ASSERT_EQ(library()->initialise(core.memAPI(), &core.services), S_OK);
        window = library()->createEditor(1, nullptr);
        ASSERT_NE(window, nullptr);
        extensions = library()->editorExtensions(window, nullptr);
        ASSERT_NE(extensions, nullptr);
    }
    void TearDown() override
    {
        delete window;
        window = nullptr;
        QCoreApplication::sendPostedEvents();
    }

    // Binds the window as the server does, and lets the memory task's
    // first notifications arrive.
    void bind()
    {
        ASSERT_EQ(extensions->setMemAPI(core.memAPI()), S_OK);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    template <class T>
    T* find(const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    QWidget* page(int id) const;

    int coreValue(const TMemProxy* p) const
    {
        return core.memAPI()->MAPI_getValue(p->high(), p->low(), p->middle(), 0, nullptr);
    }

    // The core's display text of `value` for a bound control's parameter.
    QString valueText(const TMemProxy* p, int value) const
    {
        QString text;
        core.memAPI()->MAPI_valueText(static_cast<short>(p->middle() + p->channelBase()), 0, &text, nullptr, value, 0,
                                      static_cast<short>(p->high()), static_cast<short>(p->low()));
        return text;
    }

    testsupport::CoreRig core;
    QWidget* window = nullptr;
    IEditorExtensions* extensions = nullptr;
};

} // namespace voiceedit_test

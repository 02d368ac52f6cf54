#pragma once

// Snapshots of a facade's parameter memory and voice memory, and a facade
// whose message boxes are answered by the test.

#include "CSynthMemory.h"

#include <winui/winui.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QThread>
#include <QString>
#include <QStringList>

#include <vector>

// Every block's current image, block after block.
inline QByteArray parameterMemory(CSynthMemory& m)
{
    QByteArray out;
    CEditorBlk& blocks = m.controller()->editorBlk();
    for (int i = 0; i < blocks.blockCount(); ++i) {
        const BLK* b = blocks.block(i);
        out.append(reinterpret_cast<const char*>(b->curImage.data()), static_cast<int>(b->curImage.size()));
    }
    return out;
}

// Every stored voice of every category.
inline QByteArray voiceMemory(CSynthMemory& m)
{
    QByteArray out;
    CPrmCtrl* c = m.controller();
    for (int i = 0; i < c->categoryCount(); ++i)
        for (int v = 0; v < c->vceMemInfo(i).voiceCount; ++v) {
            uint32_t n = 0;
            if (const uint8_t* d = c->voiceData(i, v, &n))
                out.append(reinterpret_cast<const char*>(d), static_cast<int>(n));
        }
    return out;
}

// The first named parameter of high byte `high` with a value text whose
// range has room to change.
inline bool editableParam(CSynthMemory& m, uint8_t high, uint8_t adrs[3])
{
    for (int b = 0; b < m.blockCount(); ++b)
        for (int n = 0; n < m.blockParamCount(b); ++n)
            if (m.blockParamAdrs(b, n, adrs) && adrs[0] == high && m.paramMax(adrs[0], adrs[1], adrs[2])
                    > m.paramMin(adrs[0], adrs[1], adrs[2]) + 1) {
                QString name, text;
                if (m.paramNameText(adrs[0], adrs[1], adrs[2], name) && !name.isEmpty()
                    && m.paramValueText(adrs[0], adrs[1], adrs[2], text, 1))
                    return true;
            }
    return false;
}

// Records the boxes shown while it lives.
struct BoxRecorder {
    QStringList texts;
    QStringList titles;
    std::vector<bool> onGuiThread;
    BoxRecorder()
    {
        WinUI::setMessageBoxHook([this](QWidget*, QMessageBox::Icon, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons) {
            titles << title;
            texts << text;
            onGuiThread.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
            return QMessageBox::Ok;
        });
    }
    ~BoxRecorder() { WinUI::setMessageBoxHook(nullptr); }
};

// One facade on the shipped data for a whole suite: loading it is the slow
// part of these tests.
class ShippedFacadeSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_m = new CSynthMemory(nullptr); }
    static void TearDownTestSuite()
    {
        delete s_m;
        s_m = nullptr;
    }
    static inline CSynthMemory* s_m = nullptr;
};

#pragma once

// A component server's services interface for tests: it records every
// editor asked for and every window closed; windows the test registers are
// found, every other one is missing. A test that wants editors really
// opened sets `opener`.

#include <IClientServices.h>

#include <QList>
#include <QUuid>
#include <QWidget>

#include <functional>

namespace testsupport {

// Records what the document asks of the component server; windows the
// test registers are found, every other one is missing.
class RecordingServices : public IClientServices {
public:
    struct Opened {
        QUuid id;
        int number;
        bool show;
        bool operator==(const Opened& o) const { return id == o.id && number == o.number && show == o.show; }
    };

    void addWindow(const QUuid& id, int number, QWidget* w) { m_windows.append({id, number, w}); }

    HRESULT workspace(QWidget** out) override
    {
        if (!out)
            return E_FAIL;
        *out = nullptr;
        return S_OK;
    }
    HRESULT addOnDirectory(IGenericEditorPluginInterface*, QString*) override { return E_NOTIMPL; }
    HRESULT findAddOn(const QUuid*, IGenericEditorPluginInterface** out) override
    {
        if (out)
            *out = nullptr;
        return E_FAIL;
    }
    HRESULT findEditorWindow(const QUuid* id, int number, QWidget** out) override
    {
        if (!out)
            return E_FAIL;
        *out = nullptr;
        for (const auto& w : m_windows)
            if (id && w.id == *id && w.number == number)
                *out = w.widget;
        return number < 1 ? E_FAIL : S_OK;
    }
    HRESULT reparentEditor(QWidget*, QWidget*, const QPoint*, bool) override { return E_NOTIMPL; }
    HRESULT openEditor(const QUuid* id, int number, QWidget** out, const QRect*, bool show) override
    {
        opened.append({id ? *id : QUuid(), number, show});
        QWidget* w = opener ? opener(id ? *id : QUuid(), number) : nullptr;
        if (out)
            *out = w;
        return opener ? (w ? S_OK : E_FAIL) : S_OK;
    }
    HRESULT closeEditorWindow(QWidget* window) override
    {
        closed.append(window);
        for (int i = m_windows.size() - 1; i >= 0; --i)
            if (m_windows[i].widget == window)
                m_windows.removeAt(i);
        return S_OK;
    }
    HRESULT reopenSavedEditorWindows(bool) override { return S_OK; }
    HRESULT menuByName(const QString&, QMenu** out) override
    {
        if (out)
            *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT menuById(int, QMenu** out) override
    {
        if (out)
            *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT activeEditorWindow(QWidget** out) override
    {
        if (out)
            *out = nullptr;
        return S_OK;
    }
    HRESULT refreshMIDIPorts() override { return S_OK; }
    HRESULT closeMainWindow() override { return S_OK; }
    HRESULT showHelp(const QString&) override { return S_OK; }
    HRESULT saveEditorWindows(QDataStream&) override { return S_OK; }
    HRESULT restoreEditorWindows(QDataStream&) override { return S_OK; }
    void* server() override { return nullptr; }

    QList<Opened> opened;
    QList<QWidget*> closed;
    // Opens editor `number` of `id` for real; null: openEditor only records.
    std::function<QWidget*(const QUuid& id, int number)> opener;

private:
    struct Window {
        QUuid id;
        int number;
        QWidget* widget;
    };
    QList<Window> m_windows;
};

} // namespace testsupport

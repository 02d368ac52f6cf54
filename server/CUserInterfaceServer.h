#pragma once

// The component's window manager as far as the add-ons and the core see
// it: the services interface, the add-on lookups, the workspace and the
// window-state hooks of the session stream. Opening, closing and restoring
// editor windows, and the menus, are built on top of it.

#include <IClientServices.h>
#include <IEditorExtensions.h>
#include <corliss_export.h>

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class CompIMPInitialise;
class TModalDialogObserver;

class CORLISS_EXPORT CUserInterfaceServer : public QObject, public IClientServices {
    Q_OBJECT
public:
    explicit CUserInterfaceServer(CompIMPInitialise* owner);
    ~CUserInterfaceServer() override;

    HRESULT workspace(QWidget** out) override;
    HRESULT addOnDirectory(IGenericEditorPluginInterface* plugin, QString* out) override;
    HRESULT findAddOn(const QUuid* id, IGenericEditorPluginInterface** out) override;
    HRESULT findEditorWindow(const QUuid* id, int number, QWidget** out) override;
    HRESULT reparentEditor(QWidget* window, QWidget* parent, const QPoint* position, bool show) override;
    HRESULT openEditor(const QUuid* id, int number, QWidget** out, const QRect* geometry, bool show) override;
    HRESULT closeEditorWindow(QWidget* window) override;
    HRESULT reopenSavedEditorWindows(bool now) override;
    HRESULT menuByName(const QString& title, QMenu** out) override;
    HRESULT menuById(int id, QMenu** out) override;
    HRESULT activeEditorWindow(QWidget** out) override;
    HRESULT refreshMIDIPorts() override;
    HRESULT closeMainWindow() override;
    HRESULT showHelp(const QString& name) override;
    HRESULT saveEditorWindows(QDataStream& stream) override;
    HRESULT restoreEditorWindows(QDataStream& stream) override;
    void* server() override;

    // The editor interfaces of a window an add-on made (for a scroll-area
    // form, of the first child of its viewport); null when it has none.
    static IEditorExtensions* extensionsOf(QWidget* window);
    static IPersistPrivateData* privateDataOf(QWidget* window);

    TModalDialogObserver* modalDialogObserver() const { return m_modalObserver; }
    CompIMPInitialise* owner() const { return m_owner; }
    int gdiQuota() const { return m_gdiQuota; }
    int userQuota() const { return m_userQuota; }

private:
    CompIMPInitialise* m_owner;
    // Editor windows by their key ("number;{add-on id}").
    QMap<QString, QPointer<QObject>> m_windows;
    TModalDialogObserver* m_modalObserver;
    int m_gdiQuota = 5000;
    int m_userQuota = 5000;
};

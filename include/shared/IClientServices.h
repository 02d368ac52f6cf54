#pragma once

// The services of the component server that add-ons and editors call: the
// workspace, add-ons and their windows, menus, MIDI ports, help and the saved
// window state. Not reference counted: it lives as long as the server.

#include <com/com.h>
#include <corliss_export.h>

class IGenericEditorPluginInterface;
class QDataStream;
class QMenu;
class QPoint;
class QRect;
class QString;
class QUuid;
class QWidget;

class CORLISS_EXPORT IClientServices {
public:
    // The workspace or null; E_FAIL for a null out.
    virtual HRESULT workspace(QWidget** out) = 0;
    // The folder that holds the add-on's library.
    virtual HRESULT addOnDirectory(IGenericEditorPluginInterface* plugin, QString* out) = 0;
    // The add-on with that id, without a new reference; E_FAIL when none.
    virtual HRESULT findAddOn(const QUuid* id, IGenericEditorPluginInterface** out) = 0;
    // The open window of editor `number` of that add-on (null when none);
    // E_FAIL for a number below 1.
    virtual HRESULT findEditorWindow(const QUuid* id, int number, QWidget** out) = 0;
    virtual HRESULT reparentEditor(QWidget* window, QWidget* parent, const QPoint* position, bool show) = 0;
    // Opens editor `number` of the add-ons with that id (all add-ons for null).
    virtual HRESULT openEditor(const QUuid* id, int number, QWidget** out, const QRect* geometry,
                               bool show) = 0;
    // Closes one window, or all of them for null; GUI thread only.
    virtual HRESULT closeEditorWindow(QWidget* window) = 0;
    virtual HRESULT reopenSavedEditorWindows(bool now) = 0;
    // The popup menu of that title, created when missing.
    virtual HRESULT menuByName(const QString& title, QMenu** out) = 0;
    virtual HRESULT menuById(int id, QMenu** out) = 0;
    virtual HRESULT activeEditorWindow(QWidget** out) = 0;
    // Every port object re-reads the host's port tables.
    virtual HRESULT refreshMIDIPorts() = 0;
    // Closes the top-level window that holds the workspace.
    virtual HRESULT closeMainWindow() = 0;
    virtual HRESULT showHelp(const QString& name) = 0;
    virtual HRESULT saveEditorWindows(QDataStream& stream) = 0;
    virtual HRESULT restoreEditorWindows(QDataStream& stream) = 0;
    // The owning component, opaque to the caller.
    virtual void* server() = 0;

protected:
    ~IClientServices() = default;
};

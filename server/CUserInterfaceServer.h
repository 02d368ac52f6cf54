#pragma once

// The component's window manager: it creates, finds, closes and restores
// the editor windows of every add-on inside the workspace (a QMdiArea in
// the host's property page), guards against running out of window handles,
// keeps the geometry of windows that are closed but kept, saves and reopens
// the set of open windows, and fills the host window's menu bar from the
// add-ons' descriptors. It is the services interface the add-ons and the
// core call.

#include <IClientServices.h>
#include <IEditorExtensions.h>
#include <corliss_export.h>

#include <QAction>
#include <QList>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <atomic>

class CompIMPInitialise;
class QBuffer;
class QMdiSubWindow;
class QUuid;
class TModalDialogObserver;
struct TAddOnDescriptor;
struct TEditorDescriptor;

class CORLISS_EXPORT CUserInterfaceServer : public QObject, public IClientServices {
    Q_OBJECT
public:
    // One popup menu per title; its parent is the workspace.
    struct PopupRecord {
        QPointer<QMenu> popup;
        int id = -1;
        bool inserted = false;
    };

    explicit CUserInterfaceServer(CompIMPInitialise* owner);
    ~CUserInterfaceServer() override;

    // --- IClientServices ---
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

    // --- window state ---
    virtual HRESULT streamEditorWindows(bool read, QDataStream& stream);
    virtual void saveWindowStateToBuffer();
    virtual void restoreWindowStateFromBuffer();
    // Posts one reopen of the saved windows to the GUI thread; answers
    // whether saved windows are waiting.
    virtual bool scheduleReopen(bool force);
    // --- workspace and menus ---
    // Sets the menu bar and the workspace; drops every popup record.
    virtual void setWorkspace(QMenuBar* menuBar, QMdiArea* workspace);
    virtual void createWindowsMenu();
    PopupRecord* menu(const QString& title);
    virtual PopupRecord* menu(const QString& title, int id);

    // Opens editor `number` (0: every OpenWithAll editor) of each add-on
    // whose id is `addOnId` (every add-on for null, then with number 0).
    void openEditors(unsigned modifierFlags, bool show, const QUuid* addOnId, unsigned number, QWidget** out,
                     const QRect* geometry);
    void openEditorWindow(bool show, unsigned number, TAddOnDescriptor* addOn, QWidget** out,
                          const QRect* geometry, unsigned modifierFlags);
    // The workspace, made on first need (GUI thread); a null parent parks
    // an existing workspace on a hidden widget while the core is not
    // closing down.
    QMdiArea* createWorkspace(QWidget* parent);
    // Builds the menus from the add-ons' descriptors, then the Windows menu,
    // and tells the add-ons (event 0).
    void buildMenus();

    // The editor interfaces of a window an add-on made (for a scroll-area
    // form, of the first child of its viewport); null when it has none.
    static IEditorExtensions* extensionsOf(QWidget* window);
    static IPersistPrivateData* privateDataOf(QWidget* window);

    TModalDialogObserver* modalDialogObserver() const { return m_modalObserver; }
    CompIMPInitialise* owner() const { return m_owner; }
    int gdiQuota() const { return m_gdiQuota; }
    int userQuota() const { return m_userQuota; }
    QMdiArea* mdiArea() const;
    QMenuBar* menuBar() const { return m_menuBar; }
    QWidget* parkingWidget() const { return m_parking; }
    // The saved window list: four values per window.
    const QList<QVariant>& savedWindowList() const { return m_savedList; }
    bool hasStateBuffer() const { return m_stateBuffer != nullptr; }
    QRect keptGeometry(const QString& key) const { return m_keptGeometry.value(key); }
    QAction* closeAction() const { return m_closeAction; }
    QAction* closeAllAction() const { return m_closeAllAction; }
    // Whether a registered window is closed but kept (hidden).
    bool isForceHidden(QWidget* window) const;

    static const char* const kWindowsMenuTitle;
    static constexpr int kWindowsMenuId = 80;
    static constexpr int kCloseAllItemId = 81;
    static constexpr int kCloseItemId = 82;

public slots:
    void editor_helper(quint32 number, TAddOnDescriptor* addOn, quint32 modifierFlags);
    void doCloseWindow();
    void window_close(int);
    void doCloseAllWindows();
    void window_closeAll(int);
    void layerMenuAboutToShow();
    void createdEditorsDestroyedHandler(QObject* object);
    void doCascadeWindows();
    void doTileWindows();
    bool UI_reopenSavedEditorWindows();
    void windowsMenuAboutToShow();
    void destroyHiddenWindows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Action { CloseActive, CloseAll, Cascade, Tile };
    void runWindowAction(Action action);
    // Makes the window used most recently before the active one went the
    // active one, as the workspace of old did: a window closed (hidden or
    // deleted) leaves none active otherwise, and the Windows menu's keys
    // would find nothing to act on.
    void activateNextWindow();
    QString keyOf(QObject* window) const;
    static QMdiSubWindow* frameOf(QWidget* window);
    QMdiSubWindow* addFrame(QWidget* window, Qt::WindowFlags flags);
    void placeInWorkspace(QWidget* window, const QRect* geometry);
    bool quotaExhausted() const;

    CompIMPInitialise* m_owner;
    QPointer<QMdiArea> m_workspace;
    QPointer<QMenuBar> m_menuBar;
    QPointer<QWidget> m_parking;
    QList<QVariant> m_savedList;
    QBuffer* m_stateBuffer = nullptr;
    // Windows by their key ("number;{add-on id}"); entries leave when the
    // window is destroyed.
    QMap<QString, QObject*> m_windows;
    QMap<QString, QRect> m_keptGeometry;
    // Negative while an add-on has taken the window out of the workspace.
    QMap<QWidget*, int> m_numbers;
    QMap<QString, PopupRecord> m_popups;
    TModalDialogObserver* m_modalObserver;
    std::atomic<int> m_reopenPending{0};
    QPointer<QAction> m_closeAllAction;
    QPointer<QAction> m_closeAction;
    int m_gdiQuota = 5000;
    int m_userQuota = 5000;
    bool m_destroying = false;
    bool m_reopening = false;
    // Windows whose deletion took the memory API's lock.
    QSet<QObject*> m_lockedForDelete;
};

// Routes one menu item to the window manager, adding the modifier keys
// held when it was chosen.
class CORLISS_EXPORT TSlotRouter : public QObject {
    Q_OBJECT
public:
    TSlotRouter(CUserInterfaceServer* parent, TAddOnDescriptor* addOn, unsigned number);

    TAddOnDescriptor* addOn() const { return m_addOn; }
    unsigned number() const { return m_number; }

public slots:
    void menuActionRouter();

signals:
    void trigger_editor_helper(quint32 number, TAddOnDescriptor* addOn, quint32 modifierFlags);

private:
    TAddOnDescriptor* m_addOn;
    unsigned m_number;
};

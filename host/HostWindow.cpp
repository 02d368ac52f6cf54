/*
 * Builds the host's main window, with a project menu, an area for the component's page and a
 * status line, and turns menu choices and closing into calls on the project and the site.
 * setProject() connects the project's questions and failures to message boxes; without a project,
 * saving goes straight to the site, while Open and Save As do nothing. Opening works in two steps:
 * openProject() settles the current work and checks the chosen file, then reopenOn() restarts the
 * component and loads. An attended close settles the work in the same way before closing() is
 * emitted.
 */
#include "HostWindow.h"

#include "ComponentSite.h"
#include "HostProject.h"
#include "ProjectFile.h"

#include <winui/winui.h>

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QSet>
#include <QStatusBar>
#include <QTimer>

namespace {

// The property in which each action keeps the keys it was made with, since yieldShortcuts() may
// empty the shortcut itself.
const char* const kPreferredKeys = "preferredKeys";
const QString kProjectFilter = QStringLiteral("Corliss projects (*.corliss);;All files (*)");
const QString kProjectSuffix = QStringLiteral("corliss");

} // namespace

HostWindow::HostWindow(const QString& projectPath) : m_projectPath(projectPath)
{
    setWindowTitle(QStringLiteral("Corliss Voice Editor"));
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Project"));
    file->setObjectName(QStringLiteral("projectMenu"));
    // Keys the component's menus do not use; yieldShortcuts() gives up any
    // that a component takes all the same.
    connect(addProjectAction("openProjectAction", QStringLiteral("&Open Project..."),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)),
            &QAction::triggered, this, &HostWindow::openProject);
    connect(addProjectAction("saveProjectAction", QStringLiteral("&Save Project"),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)),
            &QAction::triggered, this, &HostWindow::saveProject);
    connect(addProjectAction("saveProjectAsAction", QStringLiteral("Save Project &As..."), QKeySequence()),
            &QAction::triggered, this, &HostWindow::saveProjectAs);
    file->addSeparator();
    connect(addProjectAction("quitAction", QStringLiteral("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q)),
            &QAction::triggered, this, &QWidget::close);

    m_pageArea = new QWidget(this);
    m_pageArea->setObjectName(QStringLiteral("pageArea"));
    m_pageArea->setMinimumSize(640, 480);
    // The page is placed through the site and not by a Qt layout, so the window watches this
    // widget's size and passes it on in eventFilter().
    m_pageArea->installEventFilter(this);
    setCentralWidget(m_pageArea);

    // A widget of the status bar, not its passing message, so that hints
    // shown while a menu is open do not erase it.
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("hostStatus"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->addWidget(m_status, 1);
    resize(1000, 760);
}

QAction* HostWindow::addProjectAction(const char* objectName, const QString& text, const QKeySequence& keys)
{
    // Found by its object name, so the constructor must name the menu before it adds the first
    // action; under another name this would be null.
    QMenu* file = menuBar()->findChild<QMenu*>(QStringLiteral("projectMenu"));
    QAction* action = file->addAction(text);
    action->setObjectName(QLatin1String(objectName));
    action->setShortcut(keys);
    action->setProperty(kPreferredKeys, QVariant::fromValue(keys));
    // yieldShortcuts() goes through this list; an action left out of it would never give up its
    // keys.
    m_projectActions << action;
    return action;
}

void HostWindow::setProject(HostProject* project)
{
    m_project = project;
    if (!m_project)
        return;
    // The three callbacks capture this window, so the project must not call them once the window
    // is gone.
    m_project->setConfirm([this](const QString& question) {
        // Cancel is passed as the default, and any answer but Save leaves the file alone.
        return WinUI::messageBox(this, QMessageBox::Question, windowTitle(), question,
                                 QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Save;
    });
    // Runs inside load() and save(), so the problem is shown before the caller sees the result.
    m_project->setReport([this](const QString& message) { showProblem(message); });
    m_project->setAskToSave([this](const QString& question) {
        // Qt's own default (Save) and escape (Cancel) for these buttons.
        switch (WinUI::messageBox(this, QMessageBox::Question, windowTitle(), question,
                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)) {
        case QMessageBox::Save:
            return HostProject::Answer::Save;
        case QMessageBox::Discard:
            return HostProject::Answer::Discard;
        // Any other answer counts as Cancel, which keeps the session.
        default:
            return HostProject::Answer::Cancel;
        }
    });
}

void HostWindow::showStatus(const QString& text)
{
    // A line for each thing said; the paragraphs of one run together.
    QString lines = text;
    // "Not saved.\n\nDisk full." reads "Not saved. Disk full." in the bar, while the tooltip keeps
    // the paragraphs.
    lines.replace(QStringLiteral("\n\n"), QStringLiteral(" "));
    m_status->setText(lines);
    m_status->setToolTip(text);
}

QString HostWindow::statusText() const
{
    return m_status->text();
}

void HostWindow::showProblem(const QString& text)
{
    // The bar keeps what failed; the box adds what it means.
    showStatus(text.section(QStringLiteral("\n\n"), 0, 0));
    WinUI::messageBox(this, QMessageBox::Warning, windowTitle(), text);
}

// Qt triggers neither of two enabled actions that share a shortcut in one window, so the host's
// action steps back. This has to run after the page is shown, since the component's actions are
// looked up among the children of the page area, at any depth.
void HostWindow::yieldShortcuts()
{
    QSet<QString> taken;
    for (QAction* a : m_pageArea->findChildren<QAction*>()) {
        for (const QKeySequence& k : a->shortcuts())
            if (!k.isEmpty())
                taken.insert(k.toString(QKeySequence::PortableText));
    }
    for (QAction* a : std::as_const(m_projectActions)) {
        // Starts from the preferred keys, not the current ones, so an action gets its keys back
        // when a newly made component no longer uses them. If the component takes Ctrl+Shift+S,
        // Save Project loses that shortcut and Open Project keeps its own.
        const auto keys = a->property(kPreferredKeys).value<QKeySequence>();
        a->setShortcut(taken.contains(keys.toString(QKeySequence::PortableText)) ? QKeySequence() : keys);
    }
}

void HostWindow::saveProject()
{
    if (m_project) {
        // The result is not needed here, because lastMessage() tells success, refusal and failure
        // alike.
        m_project->save();
        showStatus(m_project->lastMessage());
        return;
    }
    if (!m_site)
        return;
    QString why;
    const HRESULT hr = m_site->saveProject(m_projectPath, &why);
    if (SUCCEEDED(hr))
        showStatus(QStringLiteral("Project saved to \"%1\".").arg(m_projectPath));
    else
        showProblem(QStringLiteral("The project was not saved to \"%1\": %2.").arg(m_projectPath, why));
}

void HostWindow::saveProjectAs()
{
    if (!m_project)
        return;
    WinUI::FileDialogRequest request;
    request.save = true;
    request.parent = this;
    request.caption = QStringLiteral("Save Project As");
    request.directory = m_project->path();
    request.filter = kProjectFilter;
    request.objectName = QStringLiteral("saveProjectDialog");
    QString path = WinUI::fileDialog(request);
    if (path.isEmpty())
        return;
    // Added before the check for an existing file, so the question is about the file really
    // written: "tune" becomes "tune.corliss", but "tune.v2" stays, as "v2" counts as a suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + kProjectSuffix;
    // Saving onto the project's own file asks nothing here. Absolute paths are compared so that a
    // relative and a full spelling of it match.
    if (QFileInfo(path).absoluteFilePath() != QFileInfo(m_project->path()).absoluteFilePath() &&
        QFileInfo::exists(path) &&
        WinUI::messageBox(this, QMessageBox::Question, windowTitle(),
                          QStringLiteral("A file called \"%1\" already exists.\n\nReplace it with this project?")
                              .arg(path),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // A save that fails or is refused leaves the old path in place.
    if (m_project->saveAs(path))
        m_projectPath = path;
    showStatus(m_project->lastMessage());
}

void HostWindow::openProject()
{
    // Settled before the dialog opens. Choosing Discard loses nothing yet: if the dialog is
    // cancelled, the project is still open with its changes.
    if (!m_project || !m_site || !m_project->settle())
        return;
    WinUI::FileDialogRequest request;
    request.parent = this;
    request.caption = QStringLiteral("Open Project");
    request.directory = QFileInfo(m_project->path()).absolutePath();
    request.filter = kProjectFilter;
    request.objectName = QStringLiteral("openProjectDialog");
    const QString path = WinUI::fileDialog(request);
    if (path.isEmpty())
        return;
    // Looked at before anything of the open project is given up.
    const ProjectFile::Contents contents = ProjectFile::read(path);
    // A file that cannot be read ends here, while the old component still holds its state.
    if (contents.outcome != ProjectFile::Outcome::Loaded) {
        showProblem(QStringLiteral("The project file \"%1\" was not opened: %2.\n\nThe project \"%3\" stays open.")
                        .arg(path, contents.reason, m_project->path()));
        return;
    }
    // From the event loop, once the menu that asked has gone.
    QTimer::singleShot(0, this, [this, path] { reopenOn(path); });
}

void HostWindow::reopenOn(const QString& path)
{
    // As a host opens a project: the component is made anew and given the
    // project's state, and its page opens the windows the project names.
    m_site->restart();
    // Must come before load(), which reads this path, and it clears an earlier failure that the
    // loadFailed() test below would otherwise see.
    m_project->setPath(path);
    m_projectPath = path;
    m_project->load();
    // Shown after the load, so that the page is built from the project's state.
    m_site->showPage(m_pageArea);
    // The restarted component brings its own actions, so the clashes are worked out anew.
    yieldShortcuts();
    // After a failed load the report has already put its short line in the bar; the full message
    // would replace it.
    if (!m_project->loadFailed())
        showStatus(m_project->lastMessage());
    emit projectOpened();
}

bool HostWindow::eventFilter(QObject* watched, QEvent* e)
{
    // The page starts at the area's own corner, so only the new size matters. The event is still
    // passed on afterwards.
    if (watched == m_pageArea && e->type() == QEvent::Resize && m_site)
        m_site->movePage(QRect(QPoint(0, 0), static_cast<QResizeEvent*>(e)->size()));
    return QMainWindow::eventFilter(watched, e);
}

void HostWindow::closeUnattended()
{
    // Set before close(), because closeEvent() runs inside that call.
    m_unattended = true;
    close();
}

void HostWindow::closeEvent(QCloseEvent* e)
{
    if (!m_closing && m_project) {
        if (m_unattended) {
            // Asks nothing and does not write over a file that failed to load. The result is
            // ignored, so the window closes whether or not anything was written.
            m_project->saveIfChanged(false);
        } else if (!m_project->settle()) {
            // The window stays open and m_closing stays false, so the next attempt asks again.
            e->ignore();
            return;
        }
    }
    if (!m_closing) {
        // Set before the signal, so that a close() made by a receiver neither asks again nor emits
        // closing() twice.
        m_closing = true;
        emit closing();
    }
    e->accept();
}

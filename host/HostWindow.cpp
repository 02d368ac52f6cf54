#include "HostWindow.h"

#include "ComponentSite.h"
#include "HostProject.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMenuBar>
#include <QResizeEvent>
#include <QStatusBar>

HostWindow::HostWindow(const QString& projectPath) : m_projectPath(projectPath)
{
    setWindowTitle(QStringLiteral("Corliss Voice Editor"));
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Project"));
    file->addAction(QStringLiteral("&Save Project"), QKeySequence::Save, this, &HostWindow::saveProject);
    file->addSeparator();
    file->addAction(QStringLiteral("&Quit"), QKeySequence::Quit, this, &QWidget::close);

    m_pageArea = new QWidget(this);
    m_pageArea->setObjectName(QStringLiteral("pageArea"));
    m_pageArea->setMinimumSize(640, 480);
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

void HostWindow::setProject(HostProject* project)
{
    m_project = project;
    if (!m_project)
        return;
    m_project->setConfirm([this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question, QMessageBox::Save | QMessageBox::Cancel,
                                     QMessageBox::Cancel) == QMessageBox::Save;
    });
    m_project->setReport([this](const QString& message) { showProblem(message); });
}

void HostWindow::showStatus(const QString& text)
{
    // A line for each thing said; the paragraphs of one run together.
    QString lines = text;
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
    QMessageBox::warning(this, windowTitle(), text);
}

void HostWindow::saveProject()
{
    if (m_project) {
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

bool HostWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_pageArea && e->type() == QEvent::Resize && m_site)
        m_site->movePage(QRect(QPoint(0, 0), static_cast<QResizeEvent*>(e)->size()));
    return QMainWindow::eventFilter(watched, e);
}

void HostWindow::closeEvent(QCloseEvent* e)
{
    if (!m_closing) {
        m_closing = true;
        emit closing();
    }
    e->accept();
}

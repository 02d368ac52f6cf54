#include "HostWindow.h"

#include "ComponentSite.h"

#include <QCloseEvent>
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
    resize(1000, 760);
}

void HostWindow::showStatus(const QString& text)
{
    statusBar()->showMessage(text);
}

void HostWindow::saveProject()
{
    if (!m_site)
        return;
    const HRESULT hr = m_site->saveProject(m_projectPath);
    showStatus(SUCCEEDED(hr) ? QStringLiteral("Project saved to %1").arg(m_projectPath)
                             : QStringLiteral("The project was not saved (%1).").arg(hresultText(hr)));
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

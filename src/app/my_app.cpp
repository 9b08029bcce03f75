/*
 * Builds the main window in two steps: the constructor puts an empty page stack in the centre, and
 * start() creates the home page, hands it the stack and the launcher, and shows it. homePage() is
 * null until start() has run.
 */
#include "app/my_app.h"

#include "core/settings.h"
#include "pages/home_page/home_page.h"

#include <QMenuBar>
#include <QStackedWidget>

namespace quillory {

MyApp::MyApp()
    : m_windowManager(this),
      m_pages(new QStackedWidget(this))
{
    setWindowTitle(QStringLiteral("Quillory"));
    setCentralWidget(m_pages);
}

void MyApp::placeWindow(const Settings &settings)
{
    const QSizeF size(settings.winWidth, settings.winHeight);
    m_windowManager.setPosition(
        visibleWindowPosition(QRectF(QPointF(settings.winX, settings.winY), size)));
    m_windowManager.setSize(size);
    m_windowManager.setMinimumSize(QSizeF(800, 600));
}

void MyApp::start()
{
    m_homePage = new MyHomePage(&m_windowManager, m_pages);
    m_homePage->setPages(m_pages);
    m_homePage->setUrlLauncher(&m_urlLauncher);
    m_pages->addWidget(m_homePage);
    m_pages->setCurrentWidget(m_homePage);
    m_homePage->fillMenuBar(menuBar());
    // The menus act on the home screen: not while the settings screen is over it.
    connect(m_pages, &QStackedWidget::currentChanged, this, [this] {
        // Checked anew on each page change, so the menus come back when the home page does.
        menuBar()->setEnabled(m_pages->currentWidget() == m_homePage);
    });
}

} // namespace quillory

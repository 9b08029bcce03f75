/*
 * Hands a URL to the desktop's handler, provided it is valid and names a scheme.
 */
#include "platform/qt_url_launcher.h"

#include <QDesktopServices>

namespace quillory {

bool QtUrlLauncher::canLaunch(const QUrl &url) const
{
    return url.isValid() && !url.scheme().isEmpty();
}

bool QtUrlLauncher::launch(const QUrl &url)
{
    return canLaunch(url) && QDesktopServices::openUrl(url);
}

} // namespace quillory

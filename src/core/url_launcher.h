#pragma once

#include <QUrl>

namespace quillory {

// Opens web and file: addresses with the application registered for them.
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;
    virtual bool canLaunch(const QUrl &url) const = 0;
    virtual bool launch(const QUrl &url) = 0;
};

} // namespace quillory

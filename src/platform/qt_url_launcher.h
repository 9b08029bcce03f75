#pragma once

#include "core/url_launcher.h"

namespace quillory {

// Opens addresses with the desktop's registered applications.
class QtUrlLauncher : public UrlLauncher
{
public:
    bool canLaunch(const QUrl &url) const override;
    bool launch(const QUrl &url) override;
};

} // namespace quillory

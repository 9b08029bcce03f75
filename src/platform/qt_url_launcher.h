#pragma once

#include "services/url_launcher.h"

// Opens addresses with the desktop's registered applications.
class QtUrlLauncher : public UrlLauncher
{
public:
    bool canLaunch(const QUrl &url) const override;
    bool launch(const QUrl &url) override;
};

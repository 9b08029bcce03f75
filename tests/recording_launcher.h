#pragma once

#include "core/url_launcher.h"

#include <QList>
#include <QUrl>

using namespace quillory;

// Records what the program asks the desktop to open, instead of starting a browser.
class RecordingLauncher : public UrlLauncher
{
public:
    bool canLaunch(const QUrl &url) const override
    {
        asked.append(url);
        return allow;
    }
    bool launch(const QUrl &url) override
    {
        launched.append(url);
        return true;
    }
    void reset()
    {
        allow = true;
        asked.clear();
        launched.clear();
    }

    bool allow = true;
    mutable QList<QUrl> asked;
    QList<QUrl> launched;
};

#pragma once

#include <QVariantMap>

class KAppContext;

// The parameter texts of a library page. Each is a URL query; "pageFrom" wraps another one, and it,
// "fullUrl", "info" and "endReport" are UTF-8 in hexadecimal.

/// What the texts that a page has heard add up to.
struct LibraryPageParams
{
    QString address;
    QString collectSource;
    QString appName;
    QString action;
    QVariantMap actionParams;
    /// For the page's script.
    QVariantMap info;
    /// {"event", "data"}: what the page reports when it is closed.
    QVariantMap endReport;
};

/// What one text brought that the page has to act on.
struct ParamNews
{
    bool hasInfo = false;
    bool hasEndReport = false;
};

/// Adds one text to the parameters. `libraryUrl` stands in for an empty address; a "fullUrl" cannot
/// lead away from the address's host, or from http and https.
ParamNews parsePageParams(LibraryPageParams &params, const QString &text,
                          const QString &libraryUrl);

/// Takes over the address and the name of an app that is being started, and returns the parameter
/// texts of the start, in the order in which they are to be read.
QStringList parseAppCenterParams(LibraryPageParams &params, const KAppContext &context);

/// The text that makes a new page preview the document that `info` describes under "mb".
QString previewPageCommand(const QString &url, QVariantMap info);

#pragma once

#include <QDialog>

class KxWebViewContainer;
class KxWebViewJsApiRunner;

namespace mrvlite {

class KxCommonJsApi;

/// A dialog that shows a web page with a JS interface of its own. Deletes itself when closed.
class KxCommonWebDialog : public QDialog
{
    Q_OBJECT

public:
    /// Makes the interface for a container; the dialog initialises it.
    using ApiFactory = KxCommonJsApi *(*)(KxWebViewContainer *);

    KxCommonWebDialog(ApiFactory factory, QWidget *parent, int width, int height, bool modal,
                      bool resizable);

    /// The page shares its cookies and storage with the opener's, and the opener's allowance of
    /// tabs and dialogs.
    void showPage(const QString &url, KxWebViewJsApiRunner &opener);

private:
    KxWebViewContainer *m_container;
};

} // namespace mrvlite

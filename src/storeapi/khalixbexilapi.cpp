#include "khalixbexilapi.h"

#include "common/kbexilutils.h"
#include "fonts/fontinstallqueue.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixmainwindow.h"
#include "khalixium/khalixpage.h"
#include "khalixium/khalixsubpage.h"
#include "mrvlite/util/ancestors.h"
#include "mrvlite/web/kxcommonwebdialog.h"
#include "mrvlite/web/kxwebviewcontainer.h"

KHalixBexilAPI::KHalixBexilAPI(KxWebViewJsApiRunner *container, bool dialogMode)
    : KBexilCommonJsApi(container)
    , m_dialogMode(dialogMode)
{
    apiRegistry().addApi(this);
    sweepFontInstallLeftovers();

    const auto *page = mrvlite::findAncestor<KHalixPage>(this);
    followActivation(page ? page->initialSubPage() : nullptr);
}

KHalixBexilAPI::~KHalixBexilAPI()
{
    apiRegistry().removeApi(this);
    if (m_deleteTasksOnDestroy)
        qDeleteAll(m_tasks.liveTasks());
}

void KHalixBexilAPI::followActivation(const KHalixSubPage *subPage)
{
    if (subPage)
        connect(subPage, &KHalixSubPage::beforeActivated, this, &KHalixBexilAPI::onBeforeActive,
                Qt::UniqueConnection);
}

mrvlite::KxCommonJsApi *KHalixBexilAPI::createDialogApi(KxWebViewContainer *container)
{
    return new KHalixBexilAPI(container, true);
}

mrvlite::KxCommonJsApiHelper &KHalixBexilAPI::apiRegistry()
{
    static mrvlite::KxCommonJsApiHelper registry;
    return registry;
}

QWidget *KHalixBexilAPI::getParentWidget()
{
    if (const QWidget *view = container() ? container()->webView() : nullptr)
        return view->window();
    return KHalixApplication::instance()->currentMainWindow();
}

mrvlite::KxCommonWebDialog *KHalixBexilAPI::createWebDialog(QWidget *parent, int width, int height,
                                                            bool modal, bool resizable)
{
    return new mrvlite::KxCommonWebDialog(createDialogApi, parent, width, height, modal, resizable);
}

QString KHalixBexilAPI::getLocalStoragePath()
{
    return KBexilUtils::getLocalStorageDbPath(m_dialogMode ? "" : "bexilpage");
}

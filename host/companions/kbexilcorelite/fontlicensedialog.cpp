#include "fontlicensedialog.h"

#include "mrvlite/ui/klitestyle.h"
#include "mrvlite/ui/knoticewidget.h"

#include <QVBoxLayout>

FontLicenseDialog::FontLicenseDialog(const QString &resourceType, QWidget *parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Font usage rights"));
    resize(KLiteStyle::dpiScaledSize({480, 320}));

    const QString text =
        tr("The suite would explain how fonts may be used\nin a resource of the type \"%1\".");
    auto *notice = new KNoticeWidget("document", windowTitle(), text.arg(resourceType));
    notice->addButton(tr("Accept"), [this] { accept(); });
    notice->addButton(tr("Cancel"), [this] { reject(); });
    (new QVBoxLayout(this))->addWidget(notice);
}

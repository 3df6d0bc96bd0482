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

    const QString text = tr("The suite would explain how the fonts of this resource may be used:");
    auto *notice = new KNoticeWidget("document", windowTitle(), text + '\n' + resourceType);
    notice->addButton(tr("Accept"), [this] { accept(); });
    notice->addButton(tr("Cancel"), [this] { reject(); });
    (new QVBoxLayout(this))->addWidget(notice);
}

#pragma once

#include "resources.h"

#include <QObject>

/// Applies the type "picture", whose "resInfo" has a "url" and may have an "md5", by opening the
/// picture in the suite. Its parent is the JS interface that hears the results.
class PictureApplier : public QObject, public IBexilResourceApplier
{
    Q_OBJECT

public:
    using QObject::QObject;

    QString checkResource(const ResourceApplyInfo &info) override;
    void prepareResource(const ResourceApplyInfo &info) override;
    bool applyResource(const ResourceApplyInfo &info) override;
    BatchDownloadRequest buildDownloadRequest(const ResourceApplyInfo &info) override;

private:
    enum Outcome { Applied = 0, NotAPicture = 1 };

    void publish(const ResourceApplyInfo &info, Outcome outcome);
};

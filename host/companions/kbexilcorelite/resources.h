#pragma once

#include <QVariantMap>

struct BatchDownloadRequest;

/// An online resource that a page wants put into the suite.
struct ResourceApplyInfo
{
    QString resType;
    QString id;
    /// The arguments of the page's call.
    QVariantMap params;
};

/// How that ended.
struct ApplyResultInfo
{
    QString resType;
    QString id;
    /// "jsContextJsonIn" holds the call that waits for the result, if one does.
    QVariantMap extra;
    /// 0 is success.
    int errorCode = 0;
};

/// Puts the resources of one type into the suite.
class IBexilResourceApplier
{
public:
    /// Why the request is refused; empty when it is accepted.
    virtual QString checkResource(const ResourceApplyInfo &info) = 0;
    /// Called once before the first applyResource.
    virtual void prepareResource(const ResourceApplyInfo &info) = 0;
    /// True when the resource is applied and nothing has to be downloaded.
    virtual bool applyResource(const ResourceApplyInfo &info) = 0;
    virtual BatchDownloadRequest buildDownloadRequest(const ResourceApplyInfo &info) = 0;

protected:
    ~IBexilResourceApplier() = default;
};

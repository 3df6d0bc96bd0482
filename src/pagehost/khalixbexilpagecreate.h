#pragma once

#include <QString>

/// The icons and the translation that all pages share, from the first page until the add-on
/// unloads.
class KHalixBexilPageCreate
{
public:
    static KHalixBexilPageCreate &instance();

    /// Only the first call does anything.
    void init(const QString &addOnDir);

private:
    KHalixBexilPageCreate() = default;
    ~KHalixBexilPageCreate();
    Q_DISABLE_COPY_MOVE(KHalixBexilPageCreate)

    QString m_resourceFile;
};

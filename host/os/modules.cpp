#include "modules.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <link.h>

namespace os {

QString executablePath()
{
    return QFile::symLinkTarget("/proc/self/exe");
}

QString modulePathOf(const void *address)
{
    Dl_info info;
    link_map *module = nullptr;
    if (!dladdr1(address, &info, reinterpret_cast<void **>(&module), RTLD_DL_LINKMAP))
        return {};
    // The loader keeps no name for the program itself.
    const QString path = QFile::decodeName(module->l_name);
    return path.isEmpty() ? executablePath() : QFileInfo(path).absoluteFilePath();
}

QString loadedModulePath(const QString &name)
{
    struct Search
    {
        QByteArray ending;
        QByteArray found;
    } search{QFile::encodeName('/' + name + kLibrarySuffix), {}};

    dl_iterate_phdr(
        [](dl_phdr_info *module, size_t, void *data) {
            auto *search = static_cast<Search *>(data);
            if (QByteArray(module->dlpi_name).endsWith(search->ending))
                search->found = module->dlpi_name;
            return int(!search->found.isEmpty());
        },
        &search);
    return QFile::decodeName(search.found);
}

} // namespace os

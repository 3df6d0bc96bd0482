#include "common/fileversioninfo.h"
#include "common/moduleidentity.h"
#include "orx/product.h"
#include "support/profile.h"
#include "tolmar/files.h"

using namespace test;
using bexil::base::CFileVersionInfo;

TEST(ModuleIdentity, NamesTheFileThatHoldsTheCode)
{
    EXPECT_EQ(GetSelfModuleName(), "halix_tests");
    EXPECT_EQ(GetSelfModuleDir(), QFileInfo(buildPath("tests")).canonicalFilePath());
    EXPECT_EQ(GetSelfModuleVersion(), orx::info::version());
}

TEST(FileVersionInfo, ReadsTheTableFromTheFile)
{
    using Status = CFileVersionInfo::Status;
    const QByteArray module = tolmar::readFile(buildPath("addons/kbexilpage/kbexilpage.so"));
    const auto patched = [&](const char *from, const char *to) {
        return QByteArray(module).replace(from, to);
    };
    const std::tuple<QByteArray, Status, QString> cases[] = {
        {module, Status::Ok, orx::info::version()},
        {patched("Translation=040904b0", "Translation=040704b0"), Status::Ok, ""},
        {patched("Translation=", "Transxxxxxx="), Status::Failed, ""},
        {module.left(module.size() / 2), Status::NoTable, ""},
        {"text", Status::NoTable, ""},
    };
    for (const auto &[bytes, status, version] : cases) {
        CFileVersionInfo info;
        EXPECT_EQ(info.Load(writeFile(sandboxPath("module.so"), bytes)), status);
        EXPECT_EQ(info.GetFileVersion(), version);
    }
}

TEST(FileVersionInfo, CommasBecomeFourDottedNumbers)
{
    using bexil::base::dottedVersion;
    EXPECT_EQ(dottedVersion("1, 2, 3, 4"), "1.2.3.4");
    EXPECT_EQ(dottedVersion("7,1"), "7.1.0.0");
    EXPECT_EQ(dottedVersion("6,0,2,1 (beta)"), "6.0.2.1");
    EXPECT_EQ(dottedVersion("1,2x,3,4"), "1.2.0.0");
    EXPECT_EQ(dottedVersion("1 ,2,3,4"), "1.0.0.0");
    EXPECT_EQ(dottedVersion("1.2"), "1.2");
}

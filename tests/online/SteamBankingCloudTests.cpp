#include "online/banking/SteamBankingCloud.h"
#include "online/support/FakeSteamClient.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::test {
namespace {

TEST(SteamBankingCloudTests, TheCloudIsOnlyEnabledForTheAccountAndTheAppWithAQuota) {
    FakeSteamClient client;
    SteamBankingCloud cloud(client);
    EXPECT_TRUE(cloud.Enabled());
    client.cloudForApp = false;
    EXPECT_FALSE(cloud.Enabled());
    client.cloudForApp = true;
    client.quotaFails = true;
    EXPECT_FALSE(cloud.Enabled());
    client.quotaFails = false;
    client.quotaBytes = 0;
    EXPECT_FALSE(cloud.Enabled());
    EXPECT_FALSE(cloud.Write("a.json", "text")) << "a disabled cloud takes nothing";
}

TEST(SteamBankingCloudTests, FilesAreReadWholeUpTo4MiB) {
    FakeSteamClient client;
    SteamBankingCloud cloud(client);
    client.StoreText("empty.json", "");
    client.StoreText("largest.json", std::string(4194304, 'x'));
    client.StoreText("too-large.json", std::string(4194305, 'x'));
    client.StoreText("ledger.json", "{\"version\":2}");
    EXPECT_EQ(cloud.Read("missing.json"), std::nullopt);
    EXPECT_EQ(cloud.Read("empty.json"), std::nullopt);
    EXPECT_EQ(cloud.Read("too-large.json"), std::nullopt);
    EXPECT_EQ(cloud.Read("largest.json")->size(), 4194304u);
    EXPECT_EQ(cloud.Read("ledger.json"), "{\"version\":2}");
    EXPECT_EQ(cloud.Files(), (std::vector<std::string>{"empty.json", "largest.json", "ledger.json", "too-large.json"}));
}

TEST(SteamBankingCloudTests, AFileMayReplaceALargerOneWhenTheFreeQuotaAloneIsTooSmall) {
    FakeSteamClient client;
    client.quotaBytes = 1000;
    SteamBankingCloud cloud(client);
    client.StoreText("banking.json", std::string(900, 'a'));
    EXPECT_TRUE(cloud.Write("banking.json", std::string(500, 'b'))) << "100 bytes free plus the 900 it replaces";
    EXPECT_EQ(client.FileText("banking.json"), std::string(500, 'b'));
    EXPECT_FALSE(cloud.Write("other.json", std::string(501, 'c'))) << "only 500 bytes are free";
    EXPECT_TRUE(cloud.Write("other.json", std::string(500, 'c')));
}

} // namespace
} // namespace velmora::test

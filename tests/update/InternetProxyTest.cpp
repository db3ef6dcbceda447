// The proxy read from the desktop's internet settings, and those settings as the environment
// carries them.
#include <gtest/gtest.h>

#include <map>

#include "platform/InternetSettings.h"
#include "update/InternetProxy.h"

namespace {

using Outcome = InternetProxyReading::Outcome;

InternetProxyReading read(const RegistryValue& enable, const std::string& server) {
    return readInternetProxy(enable, RegistryValue::ofText(server));
}

InternetSettings environmentOf(std::map<std::string, std::string> variables,
                               std::string host = "www.kelvo.sk") {
    return InternetSettings(std::move(host), [variables](const char* name) {
        const auto found = variables.find(name);
        return found == variables.end() ? std::nullopt : std::optional<std::string>(found->second);
    });
}

InternetProxyReading readFrom(const InternetSettings& settings) {
    return readInternetProxy(settings.value("ProxyEnable"), settings.value("ProxyServer"));
}

}  // namespace

TEST(InternetProxy, PlainAndListFormsOfProxyServer) {
    const RegistryValue on = RegistryValue::ofInteger(1);
    InternetProxyReading reading = read(on, "ftp=f:21;http=p:8080;https=s:443");
    EXPECT_EQ(reading.outcome, Outcome::Taken);
    EXPECT_EQ(reading.address, "p");
    EXPECT_EQ(reading.port, 8080);

    reading = read(RegistryValue::ofBytes({1, 0, 0, 0}), "proxy.local:3128:extra");
    EXPECT_EQ(reading.outcome, Outcome::Taken);
    EXPECT_EQ(reading.address, "proxy.local");
    EXPECT_EQ(reading.port, 3128);

    EXPECT_EQ(read(RegistryValue::ofInteger(0), "ignored").outcome, Outcome::NotEnabled);
}

TEST(InternetProxy, UnreadableValuesFail) {
    const RegistryValue on = RegistryValue::ofInteger(1);
    EXPECT_EQ(read(RegistryValue::ofText("1"), "p:80").outcome, Outcome::Failed);
    EXPECT_EQ(read(RegistryValue::ofBytes({1, 0}), "p:80").outcome, Outcome::Failed);
    EXPECT_EQ(read(RegistryValue{}, "p:80").outcome, Outcome::Failed);
    for (const char* server : {"", "p", "p:port", "p:99999", "ftp=f:21;https=s:443"})
        EXPECT_EQ(read(on, server).outcome, Outcome::Failed) << server;
    EXPECT_EQ(readInternetProxy(on, RegistryValue{}).outcome, Outcome::Failed);
}

TEST(InternetSettings, EnvironmentProxiesInBothForms) {
    InternetProxyReading reading =
        readFrom(environmentOf({{"http_proxy", "http://user:secret@proxy.lan:3128/"}}));
    EXPECT_EQ(reading.outcome, Outcome::Taken);
    EXPECT_EQ(reading.address, "proxy.lan");
    EXPECT_EQ(reading.port, 3128);

    const InternetSettings several =
        environmentOf({{"HTTP_PROXY", "p"}, {"ftp_proxy", "ftp://f:2121"}});
    EXPECT_EQ(several.value("ProxyServer").text, "ftp=f:2121;http=p:80");
    reading = readFrom(several);
    EXPECT_EQ(reading.address, "p");
    EXPECT_EQ(reading.port, 80);
}

TEST(InternetSettings, NoProxyOrAnExemptedHostIsNotEnabled) {
    EXPECT_EQ(readFrom(environmentOf({})).outcome, Outcome::NotEnabled);
    for (const char* exempt : {"*", "localhost, .kelvo.sk", "KELVO.SK:80", "www.kelvo.sk"})
        EXPECT_EQ(readFrom(environmentOf({{"http_proxy", "p:1"}, {"no_proxy", exempt}})).outcome,
                  Outcome::NotEnabled)
            << exempt;
    EXPECT_EQ(readFrom(environmentOf({{"http_proxy", "p:1"}, {"NO_PROXY", "elvo.sk"}})).outcome,
              Outcome::Taken);
}

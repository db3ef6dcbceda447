#include "platform/InternetSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// "http://user:secret@proxy.example:3128/" -> "proxy.example:3128".
std::string hostAndPort(std::string_view value) {
    if (const std::size_t scheme = value.find("://"); scheme != std::string_view::npos)
        value.remove_prefix(scheme + 3);
    value = value.substr(0, value.find('/'));
    if (const std::size_t credentials = value.rfind('@'); credentials != std::string_view::npos)
        value.remove_prefix(credentials + 1);
    std::string result = trimmed(value);
    if (!result.empty() && result.find(':') == std::string::npos) result += ":80";
    return result;
}

}  // namespace

InternetSettings::InternetSettings(std::string host, Environment environment)
    : host_(lowerCase(std::move(host))), environment_(std::move(environment)) {}

InternetSettings::Environment InternetSettings::systemEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

std::string InternetSettings::proxyOf(const char* lowerName, const char* upperName) const {
    std::optional<std::string> value = environment_(lowerName);
    if (!value || trimmed(*value).empty()) value = environment_(upperName);
    return value ? hostAndPort(*value) : std::string();
}

bool InternetSettings::hostExempted() const {
    std::optional<std::string> list = environment_("no_proxy");
    if (!list) list = environment_("NO_PROXY");
    if (!list) return false;
    std::string_view rest(*list);
    while (true) {
        const std::size_t end = rest.find(',');
        std::string entry = lowerCase(trimmed(rest.substr(0, end)));
        if (entry == "*") return true;
        entry = entry.substr(0, entry.find(':'));
        if (!entry.empty() && entry.front() == '.') entry.erase(0, 1);
        if (!entry.empty() && !host_.empty() &&
            (host_ == entry || (host_.size() > entry.size() && host_.ends_with(entry) &&
                                host_[host_.size() - entry.size() - 1] == '.')))
            return true;
        if (end == std::string_view::npos) return false;
        rest.remove_prefix(end + 1);
    }
}

RegistryValue InternetSettings::value(std::string_view name) const {
    const std::string http = proxyOf("http_proxy", "HTTP_PROXY");
    if (name == "ProxyEnable")
        return RegistryValue::ofInteger(!http.empty() && !hostExempted() ? 1 : 0);
    if (name != "ProxyServer" || http.empty()) return {};

    const std::vector<std::pair<const char*, std::string>> proxies{
        {"ftp", proxyOf("ftp_proxy", "FTP_PROXY")},
        {"http", http},
        {"https", proxyOf("https_proxy", "HTTPS_PROXY")},
    };
    if (proxies[0].second.empty() && proxies[2].second.empty()) return RegistryValue::ofText(http);
    std::string entries;
    for (const auto& [protocol, proxy] : proxies) {
        if (proxy.empty()) continue;
        if (!entries.empty()) entries += ';';
        entries += std::string(protocol) + '=' + proxy;
    }
    return RegistryValue::ofText(entries);
}

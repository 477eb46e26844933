/*
 * Keeps one shared set of addresses, created on the first call.
 */
#include "Classes/AppConfig.h"

AppConfig& AppConfig::current() {
    static AppConfig config;
    return config;
}

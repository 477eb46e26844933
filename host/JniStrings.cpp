/*
 * Converts between UTF-8 and the UTF-16 units of Java strings, passing explicit lengths so that no
 * terminator is needed.
 */
#include "host/JniStrings.h"

#include "engine/base/Utf8.h"

namespace host {

jstring JniStrings::toJava(JNIEnv* env, const std::string& utf8) {
    const std::u16string units = engine::Utf8::toUtf16(utf8);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

std::string JniStrings::fromJava(JNIEnv* env, jstring text) {
    if (!text) return "";
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    // Copies into our own buffer, so nothing has to be released afterwards.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return engine::Utf8::fromUtf16(units);
}

}  // namespace host

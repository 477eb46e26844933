#pragma once
// Strings across JNI as UTF-16. The JNI "UTF" calls speak modified UTF-8, in which a character
// outside the basic plane (an emoji in a server's link) is two three-byte halves: standard
// UTF-8 handed to them is rejected by checked JNI and garbled otherwise.

#include <jni.h>

#include <string>

namespace host {

class JniStrings {
  public:
    // A new local Java string of UTF-8 text; malformed bytes become U+FFFD. Null when the JVM
    // is out of memory.
    static jstring toJava(JNIEnv* env, const std::string& utf8);
    static std::string fromJava(JNIEnv* env, jstring text);  // "" for null; halves as U+FFFD
};

}  // namespace host

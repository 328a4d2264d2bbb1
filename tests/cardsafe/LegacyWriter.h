#pragma once

#include <QByteArray>

namespace quillane::test {

// Writes files the way the Windows provider did (RC2-CBC, 40-bit effective key
// from the password's MD5, zero IV, PKCS#5), so tests can make older files the
// shipped vectors don't cover. The program itself never writes this format.
QByteArray legacyEncrypt(const QByteArray &passwordBytes, const QByteArray &plain);

// The record the provider encrypted: "16", the content's MD5 digest, the content.
QByteArray legacyRecord(const QByteArray &content);

} // namespace quillane::test

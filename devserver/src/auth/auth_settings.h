// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lifetimes and limits of the auth service; the defaults are the hosted service's.
// Tests may shorten them through /devserver/v1/settings.
struct AuthSettings {
    int otpCooldownSeconds = 60;
    int otpTtlSeconds = 3600;
    int accessTokenTtlSeconds = 3600;
    // Wrong codes a client or an address may send at once, and how many more an hour frees.
    int verifyBurst = 30;
    int verifyAttemptsPerHour = 360;
};

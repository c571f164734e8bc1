#pragma once

struct ContextoCorrida;

// Origin 1: new punches of the ATT2000 database above LastLogId, delivered to the
// linked destinations only.
void OrigenAtt2000(ContextoCorrida& ctx);

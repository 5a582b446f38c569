// Storage of the exam list and its companions.
#include "composition/exam_list.h"

Tenttirivi tenttilista[kMaxKyse];
int16_t ntenttilista = 0;
int16_t kyselytapa = 0;
char tutkintoviite[kTekstipituus + 1];
char tutkintopaikka[kTekstipituus + 1];
char valvoja[kTekstipituus + 1];
char tutkittava[kTekstipituus + 1];
int16_t tenttimaarat[kOsia][kRyhmia];
int16_t valitutosat[kOsia];
int16_t nvalitutosat = 0;

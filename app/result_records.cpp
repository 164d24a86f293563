#include "app/result_records.h"

int mstFrom[mstSlotCount];
int mstTo[mstSlotCount];
ResultSet resultSets[resultSetCount];
int clientWidth;
int clientHeight;

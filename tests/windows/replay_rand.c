/* A stand-in for the C library's rand and srand, preloaded into a Linux
 * program (LD_PRELOAD) so that it draws a given sequence instead of its
 * own: the numbers in the environment variable NODVAREL_REPLAY_DRAWS,
 * separated by white space, one per call of rand. srand does nothing.
 * When the sequence is used up, or holds something that is not a number
 * from 0 to RAND_MAX, the program ends with a message: a run that draws
 * more than was given is not the run being replayed. */

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

static const char* nextDraw;
static unsigned drawCount;

int rand(void)
{
    if (nextDraw == NULL) {
        nextDraw = getenv("NODVAREL_REPLAY_DRAWS");
        if (nextDraw == NULL) {
            fprintf(stderr, "replay_rand: NODVAREL_REPLAY_DRAWS is not set\n");
            abort();
        }
    }
    char* end = NULL;
    errno = 0;
    const long draw = strtol(nextDraw, &end, 10);
    if (end == nextDraw || errno != 0 || draw < 0 || draw > RAND_MAX) {
        fprintf(stderr, "replay_rand: draw %u asked for, NODVAREL_REPLAY_DRAWS has no more numbers (at \"%.20s\")\n",
                drawCount + 1, nextDraw);
        abort();
    }
    nextDraw = end;
    ++drawCount;
    return (int)draw;
}

void srand(unsigned seed)
{
    (void)seed;
}

/*
 * Maps a room type to the pair of functions that build its activity layer and its background
 * layer. The templates wrap the room classes' differing create calls in the same two signatures,
 * so that one constant table, indexed by type, can hold them all; homeRoom checks the type and
 * returns a pointer into that table.
 */
#include "game/home/HomeRooms.h"

#include "game/home/HomeTypes.h"
#include "game/home/rooms/BookRoom.h"
#include "game/home/rooms/LivingRoom.h"
#include "game/home/rooms/LookBathRoom.h"
#include "game/home/rooms/LookBedRoom.h"
#include "game/home/rooms/LookDining.h"
#include "game/home/rooms/OutDoorRoom.h"

namespace {
template <typename Room>
LookBase* activity(PetModel* model) { return Room::create(model); }
// Takes the puppy only to fit HomeRoom's signature; puppyBackground passes it on.
template <typename Background>
LookBgBase* background(PetModel*) { return Background::create(); }
template <typename Background>
LookBgBase* puppyBackground(PetModel* model) { return Background::create(model); }

// By room type.
constexpr HomeRoom kRooms[kRoomTypeCount] = {
    {activity<LookBathRoom>, background<LookBathRoomBg>},  // bathroom
    {activity<LookDining>, background<LookDiningBg>},      // dining room
    {activity<LivingRoom>, background<LivingRoomBg>},      // living room
    {activity<OutDoorRoom>, background<OutDoorRoomBg>},    // outdoor
    {activity<LookBedRoom>, background<LookBedRoomBg>},    // bedroom
    {activity<BookRoom>, puppyBackground<BookRoomBg>},      // book room
};
}  // namespace

const HomeRoom* homeRoom(int type) { return isRoomType(type) ? &kRooms[type] : nullptr; }

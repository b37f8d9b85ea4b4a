#pragma once
// The registry roots as the installer's components name them.
namespace velk::installer {

enum TRootKeys : int { hkClassesRoot, hkCurrentConfig, hkCurrentUser, hkDynData, hkLocalMachine, hkUsers };

}  // namespace velk::installer

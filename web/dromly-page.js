// The page around the game, standing in for the social network's canvas
// page: the player it names in the address (?userId=...), a sandbox network
// that answers the game's calls, and the game's callbacks. The game calls
// `dromlyPage.call(name, arguments)`; the page answers through
// `Module.dromlyCallback(name, value)`.
(function() {
  'use strict';

  var query = new URLSearchParams(location.search);
  var module = null;

  function log() {
    var parts = Array.prototype.slice.call(arguments);
    console.log('dromly page: ' + parts.join(' '));
  }

  // Calls the game back after the current call has returned, as a network's
  // dialog would.
  function answerLater(name, value, delayMs) {
    setTimeout(function() {
      if (!module || !module._dromly_page_callback) {
        log('no game to call back for', name);
        return;
      }
      var json = JSON.stringify(value === undefined ? null : value);
      module.ccall('dromly_page_callback', 'number', ['string', 'string'], [name, json]);
    }, delayMs || 0);
  }

  // The sandbox network: every like is answered, every payment succeeds
  // unless the address says ?payments=refuse, every permission asked for
  // is granted.
  var granted = (query.get('permissions') || '').split(',').filter(Boolean);
  var functions = {
    'isUserFan': function() {
      answerLater('likeCallback', query.get('fan') === '1');
    },
    'purchaseProduct': function(productId) {
      log('purchase of product', productId);
      var refused = query.get('payments') === 'refuse';
      answerLater('paymentsCallback', refused ? '0' : String(productId), 300);
    },
    'inviteFriends': function(friendIds) {
      log('invitations to', JSON.stringify(friendIds));
    },
    'requestMissingPermissions': function(permission) {
      if (granted.indexOf(permission) < 0)
        granted.push(permission);
      answerLater('permissionsCallback', granted.join(','));
    },
    'getGrantedPermissions': function() {
      answerLater('permissionsCallback', granted.join(','));
    },
    'postToAWSKinesis': function(keyId, secret, token, records) {
      var count = 0;
      try { count = JSON.parse(records).length; } catch (error) { count = 0; }
      log('analytics records handed over:', count);
    },
    'console.log': function() {
      log.apply(null, arguments);
    },
  };

  window.dromlyPage = {
    call: function(name, args) {
      var fn = functions[name];
      if (!fn) {
        log('the game called', name, 'which this page does not offer');
        return null;
      }
      var result = fn.apply(null, Array.isArray(args) ? args : []);
      return result === undefined ? null : result;
    },

    // Hands the module its page: the browser allows sound only after the
    // player's first touch, so the game's audio is resumed then.
    attach: function(gameModule) {
      module = gameModule;
      gameModule.dromlyCallback = function(name, value) {
        answerLater(name, value);
      };
      var resume = function() {
        var sdl = gameModule.SDL2;
        if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended')
          sdl.audioContext.resume();
      };
      ['pointerdown', 'mousedown', 'touchstart', 'keydown'].forEach(function(type) {
        document.addEventListener(type, resume, true);
      });
    },
  };
})();
